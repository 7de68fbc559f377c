#pragma once

namespace zemko::ui {

// Makes Qt's own texts Japanese whatever the system locale: the buttons of message boxes
// ("はい", "いいえ", "OK"), the printer and page set-up dialogs, and Qt's other standard
// dialogs. Loads Qt's Japanese translation (qtbase_ja) from Qt's translations folder into the
// running application. Called once at start-up, after the application object exists; a second
// call changes nothing. False when the translation cannot be loaded (Qt's texts stay English).
[[nodiscard]] bool installQtJapanese();

} // namespace zemko::ui
