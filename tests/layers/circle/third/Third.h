#pragma once
#include "first/First.h"
