#include <QImage>
#include "grapher/ui/GraphWindow.h"
