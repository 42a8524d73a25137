#pragma once
#include "third/Third.h"
