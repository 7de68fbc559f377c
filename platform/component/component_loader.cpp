#include "platform/component/component.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace zemko::component {

namespace {

using AbiVersionFn = int (*)();
using CreateFn = int (*)(const char*, ComponentObject**);

// A library once loaded, with its entry point, or with the reason it cannot be used (a loaded
// library does not change, so the answer is kept too).
struct LoadedLibrary {
    CreateFn create = nullptr;
    QString error;
};

// Libraries stay loaded for the life of the process: the QLibrary objects are never deleted or
// unloaded, so no object or vtable handed out can outlive its code.
QMutex& cacheMutex() {
    static QMutex mutex;
    return mutex;
}

QHash<QString, LoadedLibrary>& loadedLibraries() {
    static QHash<QString, LoadedLibrary> libraries;
    return libraries;
}

// A bare library name: no path, no dots, nothing a caller could use to reach another file.
bool isPlainLibraryName(const QString& name) {
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                        (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

QStringList fileNamesFor(const QString& name) {
#if defined(Q_OS_WIN)
    return {name + u".dll", u"lib" + name + u".dll"};
#elif defined(Q_OS_DARWIN)
    return {u"lib" + name + u".dylib", u"lib" + name + u".so", name + u".dylib", name + u".so"};
#else
    return {u"lib" + name + u".so", name + u".so"};
#endif
}

zemko::Outcome<CreateFn> cannotCreate(const QString& text) {
    return zemko::Outcome<CreateFn>::failed({{}, text}, nullptr);
}

// Loads the library (or finds it loaded) and returns its create entry point.
zemko::Outcome<CreateFn> entryPoint(const QString& folder, const QString& libraryName) {
    if (!isPlainLibraryName(libraryName)) {
        return cannotCreate(u"部品のライブラリ名が正しくありません: \"%1\""_s.arg(libraryName));
    }
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        return cannotCreate(
            u"部品のフォルダーが決まっていません（ライブラリ %1）。"_s.arg(libraryName));
    }

    const QDir dir(folder);
    QString path;
    for (const QString& fileName : fileNamesFor(libraryName)) {
        const QFileInfo info(dir.filePath(fileName));
        if (info.isFile()) {
            path = info.absoluteFilePath();
            break;
        }
    }
    if (path.isEmpty()) {
        return cannotCreate(u"%1: 部品のライブラリ %2 が見つかりません。"_s.arg(
            QDir::toNativeSeparators(dir.absolutePath()), libraryName));
    }

    QMutexLocker lock(&cacheMutex());
    auto& libraries = loadedLibraries();
    if (const auto found = libraries.constFind(path); found != libraries.cend()) {
        if (found->create == nullptr)
            return cannotCreate(found->error);
        return found->create;
    }

    auto* library = new QLibrary(path);
    // Resolve every symbol now, so a library with unmet dependencies fails here with a message
    // instead of crashing later in a call; and keep it mapped even if someone calls unload().
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    if (!library->load()) {
        const QString text = u"%1: 部品のライブラリを読み込めません: %2"_s.arg(
            QDir::toNativeSeparators(path), library->errorString());
        delete library; // never loaded, nothing to keep
        return cannotCreate(text);
    }
    const auto version =
        reinterpret_cast<AbiVersionFn>(library->resolve("zemko_component_abi_version"));
    const auto create = reinterpret_cast<CreateFn>(library->resolve("zemko_component_create"));
    // From here on the library stays loaded whatever the outcome: its initialisers have run, and
    // unloading such code is never safe.
    LoadedLibrary loaded;
    if (version == nullptr || create == nullptr) {
        loaded.error = u"%1: 部品のライブラリではありません（入口がありません）。"_s.arg(
            QDir::toNativeSeparators(path));
    } else if (const int libraryVersion = version(); libraryVersion != abiVersion) {
        loaded.error = u"%1: 部品の版 %2 がこのプログラムの版 %3 と合いません。"_s
                           .arg(QDir::toNativeSeparators(path))
                           .arg(libraryVersion)
                           .arg(abiVersion);
    } else {
        loaded.create = create;
    }
    libraries.insert(path, loaded);
    if (loaded.create == nullptr)
        return cannotCreate(loaded.error);
    return loaded.create;
}

} // namespace

QString componentFolder() {
    if (QCoreApplication::instance() == nullptr)
        return {};
    return QCoreApplication::applicationDirPath();
}

zemko::Outcome<ComponentPtr<ComponentObject>>
createObject(const QString& folder, const QString& libraryName, std::string_view classId) {
    using Made = zemko::Outcome<ComponentPtr<ComponentObject>>;
    const QString classText = QString::fromUtf8(classId.data(), qsizetype(classId.size()));
    if (classId.empty() || classId.find('\0') != std::string_view::npos)
        return Made::failed({{}, u"部品のクラス ID が正しくありません: \"%1\""_s.arg(classText)});
    const zemko::Outcome<CreateFn> create = entryPoint(folder, libraryName);
    if (!create)
        return Made::failed(*create.failure());

    const std::string id(classId);
    ComponentObject* object = nullptr;
    const int status = (*create)(id.c_str(), &object);
    if (status == Created && object != nullptr)
        return ComponentPtr<ComponentObject>(object);
    if (object != nullptr)
        object->release(); // a library that reports failure must not leave us an object

    if (status == UnknownClass)
        return Made::failed(
            {{}, u"部品のライブラリ %1 にクラス %2 はありません。"_s.arg(libraryName, classText)});
    return Made::failed({{},
                         u"部品のライブラリ %1 でクラス %2 を作成できませんでした。"_s.arg(
                             libraryName, classText)});
}

} // namespace zemko::component
