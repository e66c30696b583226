import QtQuick

// The application's root. For now a plain surface with the product name.
Rectangle {
    id: root
    color: "#f4f6fa"

    Text {
        anchors.centerIn: parent
        text: "Kelm"
        textFormat: Text.PlainText
        font.pixelSize: 48
        font.weight: Font.DemiBold
        color: "#2b3a55"
    }
}
