#include "components/modal_request.h"

ModalRequest::~ModalRequest()
{
    // Waiting callers must not hang when the overlay goes away with the view.
    finish();
}

void ModalRequest::finish(const QVariant& result)
{
    if (_done) {
        return;
    }
    _done = true;
    _result = result;
    emit finished(_result);
}
