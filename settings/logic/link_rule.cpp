/*
 * Holds a fixed table of linkable programs and their default database paths, from which both the
 * combo box list and the path look-up read, and applies the focus-leaving rule on top of the
 * look-up.
 */
#include "settings/logic/link_rule.h"

#include <utility>

namespace zemko::settings {

using namespace Qt::Literals::StringLiterals;

namespace {

const std::pair<QString, QString> Links[] = {
    {u"Pirel 見積書 Pro"_s, u"c:\\Program Files\\PirelPro\\data\\PirelData2K.mdb"_s},
    {u"Kimet 請求書 Pro"_s, u"c:\\Program Files\\KimetPro\\data\\KimetData2K.mdb"_s},
    {u"Dovan 納品書 Pro"_s, u"c:\\Program Files\\DovanPro\\data\\DovanData2K.mdb"_s},
};

} // namespace

const QStringList& LinkApplications() {
    static const QStringList names = [] {
        QStringList list;
        for (const auto& [name, path] : Links)
            list << name;
        return list;
    }();
    return names;
}

QString LinkPathFor(QStringView application) {
    for (const auto& [name, path] : Links) {
        if (application == name)
            return path;
    }
    // Any text not in the table, including the empty text, gets the empty path.
    return {};
}

std::optional<QString> LinkPathOnLeaving(QStringView textOnEntering, QStringView textOnLeaving) {
    if (textOnEntering == textOnLeaving)
        return std::nullopt;
    // A changed choice that matches no listed name still yields a proposal, the empty text, so the
    // path box is cleared.
    return LinkPathFor(textOnLeaving);
}

} // namespace zemko::settings
