#pragma once

struct TLang;
class QObject;

// The interface texts a control shows: its form's project's, or the English ones for a
// control on no form of a project.
const TLang &InterfaceTexts(const QObject *control);
