#include "widgets/masks/VMaskValidate.h"
