// The run-time record of a driver class: its name, which clients search instances by, and the
// name of the class it derives from. Nothing else of a type system.
#pragma once

struct ZqDriverMetaClass {
    const char *className;
    const char *superClassName;
};
