#pragma once

#include "platform/db/value.h"

#include <QString>
#include <QStringView>

namespace zemko::lookups {

// The full-width and half-width katakana forms of a kana button's hiragana initial.
struct KanaForms {
    Value kata;
    Value lokata;
};

// GetKanaStr: looks the caption up in the conversion table (exact code comparison, first
// occurrence, an empty caption standing at the first position) and answers the katakana and
// half-width katakana at the same position; a caption outside the table leaves both at
// `fallback` (the product lookup passes " ", the supplier lookup nothing).
KanaForms GetKanaStr(QStringView hira, const Value& fallback);

// The begins-with condition of a kana button search on the column `reading`: the reading begins
// with the caption, with kata or with lokata, each matched literally (a fallback without a value
// stands for "any reading"). Appends the three patterns to `params`.
QString kanaCondition(const QString& reading, const QString& caption, const KanaForms& forms,
                      QList<Value>& params);

} // namespace zemko::lookups
