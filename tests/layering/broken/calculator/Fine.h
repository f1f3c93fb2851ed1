#include "engine/Engine.h"
#include "solver/Solver.h"
