#pragma once

#include "DesignDocument.h"
#include "DesignPanel.h"
#include "PreviewHost.h"
#include "PreviewWindow.h"
#include "TestDataTree.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

// A preview window in Design on an author's file, in the test's own process: the module reads
// the file through a link in the private tree, as in the preview, and recovery files go to a
// data folder of the test's own. A test class derives from QObject first, then from this.
class DesignFixture
{
protected:
    // For initTestCase().
    void useOwnDataFolder()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_author.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
    }

    // For init(): the author's file holds config, no design of an earlier test is left to
    // offer, and a host has the module loaded. The window is made by showInDesign().
    void startOn(const char *config)
    {
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively();
        m_tree.reset();
        m_file = m_author.filePath(QStringLiteral("ButtonGroupWidget.json"));
        m_tree.writeFile(m_file, config);
        QFile::remove(m_tree.configPath());
        QVERIFY(QFile::link(m_file, m_tree.configPath()));
        m_out.clear();
        m_stream = std::make_unique<QTextStream>(&m_out);
        m_host = std::make_unique<PreviewHost>(*m_stream);
        QString error;
        QVERIFY2(m_host->load(QStringLiteral(BGW_MODULE_PATH), &error), qPrintable(error));
    }

    // Shows the window made already, or a new one on the author's file, in Design.
    void showInDesign()
    {
        if (!m_window)
            m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_file, m_tree.imageDir(), m_tree.configPath()}, false);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // A restored design has ticked Design already.
        if (!find<QCheckBox>("design")->isChecked())
            find<QCheckBox>("design")->click();
        QVERIFY(find("designpanel")->isVisible());
    }

    // For cleanup(): the window goes before its host.
    void end()
    {
        m_window.reset();
        m_host.reset();
    }

    template <typename T = QWidget> T *find(const char *name) const { return m_window->findChild<T *>(QLatin1String(name)); }
    DesignDocument *document() const { return m_window->findChild<DesignPanel *>()->document(); }
    QByteArray authorFile() const
    {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestDataTree m_tree;
    QTemporaryDir m_dataHome;
    QTemporaryDir m_author;
    QString m_file;
    QString m_out;
    std::unique_ptr<QTextStream> m_stream;
    std::unique_ptr<PreviewHost> m_host;
    std::unique_ptr<PreviewWindow> m_window;
};
