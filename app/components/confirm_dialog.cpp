/*
 * Builds a confirmation dialog from translated texts and a ModalRequest, shows it on the overlay
 * above the context, and lets callers await its answer as a bool.
 */
#include "components/confirm_dialog.h"

#include "components/modal_presenter.h"
#include "components/modal_request.h"
#include "components/overlay_layer.h"
#include "l10n/app_strings.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

ModalRequest* startConfirmDialog(QQuickItem* context, const QString& title, const ConfirmDialogOptions& options)
{
    // The request is C++-owned and passed to the dialog as a property. It is reparented to the
    // dialog once the dialog exists, or deleted here if nothing could be shown.
    auto* request = new ModalRequest;
    // Owned by its view; the QML engine must never collect it.
    QQmlEngine::setObjectOwnership(request, QQmlEngine::CppOwnership);
    const QVariantMap properties{
        {QStringLiteral("request"), QVariant::fromValue<QObject*>(request)},
        {QStringLiteral("title"), AppStrings::t(title)},
        {QStringLiteral("message"), options.message ? AppStrings::t(*options.message) : QString()},
        {QStringLiteral("confirmText"), AppStrings::t(options.confirmText)},
        {QStringLiteral("cancelText"), AppStrings::t(options.cancelText)},
        {QStringLiteral("destructive"), options.destructive},
        {QStringLiteral("showCancel"), options.showCancel},
    };
    QQuickItem* dialog = ModalPresenter::present(OverlayLayer::find(context), QStringLiteral("ConfirmDialog.qml"),
                                                 properties, context);
    if (dialog == nullptr) {
        delete request;
        return nullptr;
    }
    request->setParent(dialog);
    return request;
}

// Title and options are taken by value, so the coroutine keeps its own copies while it waits.
QCoro::Task<bool> confirmDialog(QQuickItem* context, QString title, ConfirmDialogOptions options)
{
    const QVariant result = co_await resultOf(startConfirmDialog(context, title, options));
    // A dismissed or abandoned dialog leaves an invalid QVariant, whose toBool is false.
    co_return result.toBool();
}
