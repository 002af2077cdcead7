#pragma once

class QLineEdit;

namespace PasswordBox {

// A masked box that takes SecurityPolicy::BoxLength characters, counted as a
// user sees them (PasswordText::length): a flag, an emoji with its skin tone or a
// letter with its accents is one and is never cut, as a limit in UTF-16 units
// would. Whatever is put in (typed, pasted, set) keeps its first characters that
// fit, composed.
void limit(QLineEdit *box);

} // namespace PasswordBox
