// Out-of-line home of the report source's meta object.
#include "ZqDriverReportSource.h"
