/*
 * showToast translates its key and passes the text on. showToastOverlay presents Toast.qml with
 * the text on the layer found above the given item.
 */
#include "components/toast.h"

#include "components/modal_presenter.h"
#include "components/overlay_layer.h"
#include "l10n/app_strings.h"

void showToast(QQuickItem* context, const QString& keyOrText)
{
    showToastOverlay(context, AppStrings::t(keyOrText));
}

void showToastOverlay(QQuickItem* overlay, const QString& text)
{
    ModalPresenter::present(OverlayLayer::find(overlay), QStringLiteral("Toast.qml"), {{QStringLiteral("text"), text}},
                            overlay);
}
