#include <QString>
#include "engine/Other.h"
