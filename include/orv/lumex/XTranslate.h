#ifndef ORV_LUMEX_XTRANSLATE_H
#define ORV_LUMEX_XTRANSLATE_H

#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {

// The text of the current language for an English text.
ORV_LUMEX_EXPORT QString xt(const QString& text);

// The forms a language gives a noun after a number: English and German have one for 1 and one for the
// rest; Russian has a third for 2-4 (22-24, ...), and 21, 31, ... take the form of 1.
enum class CountForm { One, Few, Many };
ORV_LUMEX_EXPORT CountForm countForm(const QString& lang, unsigned long long n);

// The text of the current language for a count of n, chosen from the English texts for one and for
// more. A language with a third form holds it in the entry of `many`, before the form of many and
// split from it by " | " ("2 файла | 5 файлов"); without it, both take the one text.
ORV_LUMEX_EXPORT QString xtCount(unsigned long long n, const QString& one, const QString& many);

} // namespace orv

#endif
