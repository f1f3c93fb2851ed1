#include "calculator/History.h"
