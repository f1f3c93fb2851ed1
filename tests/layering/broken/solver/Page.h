#include "engine/LineList.h"
#include "calculator/History.h"
