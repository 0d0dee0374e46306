// A skin-toolkit file that reaches up into the application.
#include "app/MainWindow.h"
