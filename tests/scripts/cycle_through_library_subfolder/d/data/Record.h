#include "d/Loader.h"
