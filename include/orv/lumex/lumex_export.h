#ifndef ORV_LUMEX_EXPORT_H
#define ORV_LUMEX_EXPORT_H

// The GUI library is built with hidden visibility; exported classes and functions carry this mark.
#define ORV_LUMEX_EXPORT __attribute__((visibility("default")))

#endif
