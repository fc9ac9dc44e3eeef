// Out-of-line home of the source's meta object.
#include "ActiveApplicationSource.h"
