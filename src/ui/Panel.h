#pragma once

#include <QFrame>

// A panel with a caption drawn across its top, as the screens' panels show their texts.
class Panel final : public QFrame
{
    Q_OBJECT

public:
    explicit Panel(const QString &name, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Where the caption's text is drawn; empty without a caption.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont captionFont() const;
    QRect captionArea() const { return rect().adjusted(12, 8, -12, -8); }

    QString m_caption;
};
