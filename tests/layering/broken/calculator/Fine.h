#include "solver/Solver.h"
#include "engine/Engine.h"
