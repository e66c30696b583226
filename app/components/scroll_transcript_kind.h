#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The keyboard scroll commands of the conversation transcript (Page Up, Page Down, Home, End).
namespace ScrollTranscript {
Q_NAMESPACE
QML_NAMED_ELEMENT(ScrollTranscriptKind)

enum class ScrollTranscriptKind { pageUp, pageDown, home, end };
Q_ENUM_NS(ScrollTranscriptKind)
} // namespace ScrollTranscript

using ScrollTranscriptKind = ScrollTranscript::ScrollTranscriptKind;
