// A page that reaches into another page.
#include "advanced/OtherPage.h"
#include "dpi/StageRow.h"
