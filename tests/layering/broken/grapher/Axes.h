#include "grapher/ui/GraphWindow.h"
