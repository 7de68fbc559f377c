#include "lookups/client/lookup_client.h"

#include "lookups/client/scripted_lookups.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/text_box.h"
#include "shell/shared_module.h"
#include "shell/shared_routines.h"
#include "shell/show_msg.h"

#include <QFileInfo>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

namespace {

// Creates the class from its library beside the executable, or from the test script. A
// component that cannot be created gives null: the calling screen then changes nothing and, as
// its users know it, says nothing, so why it failed goes no further.
template <class T>
component::ComponentPtr<T> createLookup(const char16_t* library, std::string_view classId) {
    const QString name = QString::fromUtf16(library);
    if (ScriptedLookups* script = currentScript()) {
        component::ComponentObject* object = script->create(name);
        if (object == nullptr)
            return {};
        return component::ComponentPtr<T>(static_cast<T*>(object));
    }
    return std::move(component::create<T>(name, classId).value());
}

// A show that failed before its dialog appeared: the component could not open its database.
// The reason is the reader's or the database's own text.
bool shown(const CallResult& result) {
    if (!result)
        ui::showFailure(QString::fromUtf16(OpenFailedText), result.failure()->detail);
    return result.ok();
}

} // namespace

std::optional<PostalChoice> PostalLookup(const QString& dataPath, const QString& yubinPath) {
    auto lookup = createLookup<IClsYubinQeb>(PrjYubinQeb, ClsYubinQebClassId);
    if (!lookup)
        return std::nullopt;
    lookup->setPcData(dataPath);
    lookup->setPcYubin(yubinPath);
    lookup->setPcColorSet(1);
    if (!shown(lookup->FormShow()))
        return std::nullopt;
    (void)lookup->SetRetVal();
    PostalChoice choice{lookup->pc郵便番号(), lookup->pc住所()};
    if (choice.code.isEmpty())
        return std::nullopt;
    return choice;
}

std::optional<QString> SupplierLookup(const QString& dataPath) {
    auto lookup = createLookup<IClsSiiresakiQeb>(PrjSiiresakiQeb, ClsSiiresakiQebClassId);
    if (!lookup)
        return std::nullopt;
    lookup->setPcDataFile(dataPath);
    if (!shown(lookup->FormShow()))
        return std::nullopt;
    (void)lookup->SetRetVal();
    const QString name = lookup->pc仕入先名().toString();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<ProductPick> ProductLookup(const QString& path, bool decimals) {
    auto lookup = createLookup<IClsSyohinQeb>(PrjSyohinQeb, ClsSyohinQebClassId);
    if (!lookup)
        return std::nullopt;
    lookup->setPcFrmStyle(0);
    lookup->setPc小数モード(decimals);
    lookup->setPcDataFileName(path);
    if (!shown(lookup->show()))
        return std::nullopt;
    (void)lookup->Ret品名();
    if (lookup->pc品名().toString().isEmpty())
        return std::nullopt;
    return ProductPick{lookup->pc品名(),     lookup->pc単位(),   lookup->pc単価(),
                       lookup->pc商品区分(), lookup->pc非課税(), lookup->pcふりがな()};
}

QString PostalAddressText(const PostalChoice& choice) {
    return u"〒"_s + shell::Format郵便番号(choice.code) + u"\r\n"_s + choice.address;
}

bool FillPostalAddress(ui::TextBox* box) {
    if (!QFileInfo::exists(shell::YubinDBPath)) {
        shell::ShowMsg(u"その他", u"ファイルなし", u"郵便番号辞書");
        return false;
    }
    const std::optional<PostalChoice> choice = PostalLookup(shell::DataDBPath, shell::YubinDBPath);
    if (!choice || box == nullptr || !box->text().isEmpty())
        return false;
    box->setText(PostalAddressText(*choice));
    return true;
}

} // namespace zemko::lookups
