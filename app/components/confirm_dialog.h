#pragma once

#include <QString>
#include <QCoro/QCoroTask>

#include <optional>

class QQuickItem;
class ModalRequest;

// Options of a confirmation dialog; texts are localization keys or ready text.
struct ConfirmDialogOptions
{
    std::optional<QString> message;
    QString confirmText = QStringLiteral("confirmOk");
    QString cancelText = QStringLiteral("countryPickerCancel");
    bool destructive = false;
    bool showCancel = true;
};

// Shows the dialog on the nearest overlay above `context`. The request finishes with true for confirm and
// false for cancel, a tap on the backdrop or the dialog going away; it is null when nothing could be shown.
ModalRequest* startConfirmDialog(QQuickItem* context, const QString& title, const ConfirmDialogOptions& options);

// The same, awaited: true only when the user pressed the confirm button.
QCoro::Task<bool> confirmDialog(QQuickItem* context, QString title, ConfirmDialogOptions options = {});
