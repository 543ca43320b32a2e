// The libraries' private headers are out of reach here, as they are for any program: otherwise a
// public header that includes one would compile in this check and fail only in a program.
#if __has_include(<tools/thread/LifeToken.h>)
#error "a private header of the base library is on the include path"
#endif
#if defined(ORV_HEADER_CHECK_LIB_lumex)
#if __has_include(<orv/lumex/LumexResources.h>) || __has_include(<kernelGui/LWThread_Key_Press.h>)
#error "a private header of the GUI library is on the include path"
#endif
#endif
