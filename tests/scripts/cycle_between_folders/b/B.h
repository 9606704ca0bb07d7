#include "b/inner/Inner.h"
#include <vector>
