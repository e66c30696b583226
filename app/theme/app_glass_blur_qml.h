#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// AppGlassBlur for QML: `AppGlassBlur.regular` is the sigma of a regular frosted surface here.
class AppGlassBlurQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppGlassBlur)
    QML_SINGLETON

    Q_PROPERTY(double thin READ thin CONSTANT)       // blur sigma of thin surfaces
    Q_PROPERTY(double regular READ regular CONSTANT) // blur sigma of regular surfaces
    Q_PROPERTY(double thick READ thick CONSTANT)     // blur sigma of thick surfaces

public:
    using QObject::QObject;
    double thin() const;
    double regular() const;
    double thick() const;
};
