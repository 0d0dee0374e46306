#pragma once
#include "framework/CWnd.h"
