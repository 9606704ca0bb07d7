#pragma once
  #  include "a/A.h"  // reaches back up
