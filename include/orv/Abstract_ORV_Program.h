/*
 * Fixes the entry points of a program's driver object: a derived class must supply mainMethod,
 * while init and showProgramHelp have defaults that it may override.
 */
#ifndef ORV_ABSTRACT_ORV_PROGRAM_H
#define ORV_ABSTRACT_ORV_PROGRAM_H

#include <orv/base_export.h>

namespace orv {

// Base of a program's driver object.
class ORV_BASE_EXPORT Abstract_ORV_Program
{
public:
    virtual ~Abstract_ORV_Program();

    virtual bool init(int argc, char** argv, char** env);
    virtual int mainMethod(int argc, char** argv, char** env) = 0;
    virtual void showProgramHelp(int argc, char** argv, char** env, const char* text);

    bool checkHelp(int argc, char** argv);

protected:
    Abstract_ORV_Program();
};

} // namespace orv

#endif
