#include "d/data/Record.h"
