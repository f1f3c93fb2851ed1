#include "calculator/History.h"
#include "engine/LineList.h"
