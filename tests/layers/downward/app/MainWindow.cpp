// An application file that uses the skin toolkit and a resource header.
#include "skin/Control.h"
#include "resource.h"
