#include <QObject>
#include "shell/ui/Calc.h"
