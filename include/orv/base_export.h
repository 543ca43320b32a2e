#ifndef ORV_BASE_EXPORT_H
#define ORV_BASE_EXPORT_H

// The library is built with hidden visibility; exported classes and functions carry this mark.
#define ORV_BASE_EXPORT __attribute__((visibility("default")))

#endif
