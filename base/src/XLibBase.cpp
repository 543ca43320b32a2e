/*
 * Registers the message texts for the library's error codes in XErrorMap, once per process; the
 * command-line parameters are not used.
 */
#include <orv/XLibBase.h>

#include <orv/XError.h>
#include <orv/XErrorMap.h>

namespace orv {

bool XLibBase::flagInitialized = false;

void XLibBase::iniLibrary(int, char**, char**)
{
    if (flagInitialized)
        return;
    // Set before registering, so a repeated call returns at once and adds no code twice.
    flagInitialized = true;
    XErrorMap::addError(ORV_ERROR_CANNOT_READ_RESOURCE, "orv,cannot read resource");
    XErrorMap::addError(ORV_ERROR_TIMEOUT, "orv,timeout");
    XErrorMap::addError(ORV_ERROR_BUFFER_EMPTY, "orv,buffer empty");
    XErrorMap::addError(ORV_ERROR_NOT_INITIALIZED, "orv,object not initialized");
    XErrorMap::addError(ORV_ERROR_TRUNCATE, "orv,truncate");
    XErrorMap::addError(ORV_ERROR_OUT_OF_RANGE, "orv,index out of range");
    XErrorMap::addError(ORV_ERROR_NUMBER_TOO_BIG, "orv,number too big");
    XErrorMap::addError(ORV_ERROR_EOF, "orv,eof");
}

} // namespace orv
