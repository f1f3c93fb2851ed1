#include "calculator/CommandLine.h"
