// Fetching what a stranger names: what his server learns, and what it can cost.

#include "transfer/net/http_fetcher.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace vorn {
namespace {

// Answers each request with `first`, then with `more` over and over when there is any, slowly when
// that is a single byte; keeps what was asked and how many asked at the same time.
class Server : public QTcpServer {
 public:
  explicit Server(QByteArray first, QByteArray more = {},
                  const QHostAddress& at = QHostAddress::LocalHost)
      : first_(std::move(first)), more_(std::move(more)) {
    listen(at);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = nextPendingConnection()) Serve(socket);
    });
  }

  QUrl Url(const QString& path = {}) const {
    return QUrl(QStringLiteral("http://user:word@127.0.0.1:%1/%2").arg(serverPort()).arg(path));
  }

  QList<QByteArray> requests;
  int most = 0;

 private:
  void Serve(QTcpSocket* socket) {
    most = std::max(most, ++open_);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      --open_;
      socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
      requests.append(socket->readAll());
      socket->write(first_);
      if (more_.isEmpty()) {
        socket->disconnectFromHost();
        return;
      }
      auto* timer = new QTimer(socket);
      connect(timer, &QTimer::timeout, socket, [this, socket] {
        if (socket->bytesToWrite() < 1 << 20) socket->write(more_);
      });
      timer->start(more_.size() == 1 ? 100 : 0);
    });
  }

  QByteArray first_;
  QByteArray more_;
  int open_ = 0;
};

// The bodies of `count` fetches at once.
QList<QByteArray> Fetch(const QUrl& url, FetchLimits limits = {}, int count = 1) {
  HttpFetcher fetcher(limits);
  QEventLoop loop;
  QHash<int, QByteArray> bodies;
  QObject::connect(&fetcher, &HttpFetcher::Fetched, &loop, [&](int number, const QByteArray& body) {
    bodies.insert(number, body);
    if (bodies.size() == count) loop.quit();
  });
  for (int i = 0; i < count; ++i) fetcher.Fetch(url);
  loop.exec();
  return bodies.values();
}

TEST(HttpFetcherTest, TheServerLearnsNothingButThatSomebodyFetches) {
  Server server(
      "HTTP/1.1 200 OK\r\nSet-Cookie: a=b\r\nAccept-CH: Width\r\nContent-Length: 2\r\n\r\nok");
  EXPECT_EQ(Fetch(server.Url(QStringLiteral("a?b=%20c")), {}, 2), (QList<QByteArray>{"ok", "ok"}));
  ASSERT_EQ(server.requests.size(), 2);
  for (const QByteArray& request : server.requests) {
    EXPECT_EQ(request, "GET /a?b=%20c HTTP/1.1\r\nHost: 127.0.0.1:" +
                           QByteArray::number(server.serverPort()) +
                           "\r\nUser-Agent: Mozilla/5.0\r\nAccept: image/*\r\n\r\n");
  }
}

TEST(HttpFetcherTest, WhateverAServerAnswersEnds) {
  const QByteArray ok = "HTTP/1.1 200 OK\r\n";
  struct Case {
    const char* what;
    QByteArray first;
    QByteArray more;
  };
  const Case cases[] = {
      {"header lines without end", ok, QByteArray("X-Y: ").leftJustified(4096, 'z') + "\r\n"},
      {"a header line without end", ok + "X: ", QByteArray(4096, 'x')},
      {"interim answers without end", "", "HTTP/1.1 103 Early Hints\r\nLink: </x>\r\n\r\n"},
      {"a body without end", ok + "\r\n", QByteArray(4096, 'x')},
      {"chunks without end", ok + "Transfer-Encoding: chunked\r\n\r\n",
       "1000\r\n" + QByteArray(4096, 'x') + "\r\n"},
      {"a body that comes slowly", ok + "Content-Length: 90000000000\r\n\r\n", "x"},
      {"a body that is cut", ok + "Content-Length: 20\r\n\r\nhalf", ""},
      {"an error with a body", "HTTP/1.1 404 No\r\nContent-Length: 2\r\n\r\nno", ""},
      {"no HTTP at all", "+OK POP3 ready\r\n", ""},
      {"a file of this machine", "HTTP/1.1 302 Go\r\nLocation: file:///etc/hostname\r\n\r\n", ""},
      {"another protocol", "HTTP/1.1 302 Go\r\nLocation: ftp://127.0.0.1/x\r\n\r\n", ""},
      {"itself again", "HTTP/1.1 302 Go\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n", ""},
  };
  FetchLimits limits;
  limits.eachBytes = 1 << 20;
  limits.eachMs = 1000;
  for (const Case& tried : cases) {
    Server server(tried.first, tried.more);
    EXPECT_EQ(Fetch(server.Url(), limits), QList<QByteArray>{QByteArray()}) << tried.what;
    EXPECT_GE(server.requests.size(), 1) << tried.what;
    EXPECT_LE(server.requests.size(), 6) << tried.what;
  }
}

FetchEnd End(const QUrl& url, FetchLimits limits) {
  HttpFetcher fetcher(limits);
  QEventLoop loop;
  FetchEnd how = FetchEnd::Failed;
  QObject::connect(&fetcher, &HttpFetcher::Fetched, &loop,
                   [&](int, const QByteArray&, FetchEnd end) {
                     how = end;
                     loop.quit();
                   });
  fetcher.Fetch(url);
  loop.exec();
  return how;
}

TEST(HttpFetcherTest, WhatMayNotBeReachedIsNotEvenConnectedTo) {
  const QByteArray picture = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
  Server neighbour(picture, {}, QHostAddress(QStringLiteral("127.0.0.2")));
  const QByteArray port = QByteArray::number(neighbour.serverPort());
  FetchLimits limits;
  limits.mayReach = [](const QHostAddress& address) {
    return address == QHostAddress(QHostAddress::LocalHost);
  };
  limits.eachBytes = 1;
  Server whole(picture);
  EXPECT_EQ(End(whole.Url(), limits), FetchEnd::TooLarge);
  limits.eachBytes = 2;
  EXPECT_EQ(End(whole.Url(), limits), FetchEnd::Whole);
  // The last ones are read differently by different readers.
  const QByteArray forms[] = {"127.0.0.2",
                              "0x7f.2",
                              "2130706434",
                              "0177.0.0.2",
                              "[::ffff:127.0.0.2]",
                              "127.0.0.2.",
                              "127%2E0%2E0%2E2",
                              "\xef\xbc\x91"
                              "27.0.0.2",
                              "127\xe3\x80\x82"
                              "0.0.2",
                              "far.test@127.0.0.2"};
  for (const bool byProxy : {false, true}) {
    // A proxy that passes on whatever it is asked for.
    Server proxy(picture);
    if (byProxy) qputenv("http_proxy", proxy.Url().toEncoded(QUrl::RemoveUserInfo));
    for (const QByteArray& form : forms) {
      const QByteArray address = "http://" + form + ':' + port + "/x";
      EXPECT_EQ(End(QUrl(QString::fromUtf8(address)), limits), FetchEnd::Forbidden)
          << address.constData();
      EXPECT_EQ(proxy.requests.size(), 0) << address.constData();
      Server from("HTTP/1.1 302 Go\r\nlocation: " + address + "\r\nContent-Length: 0\r\n\r\n");
      if (byProxy) qputenv("http_proxy", from.Url().toEncoded(QUrl::RemoveUserInfo));
      EXPECT_EQ(End(QUrl(QString::fromUtf8(
                        "http://127.0.0.1:" + QByteArray::number(from.serverPort()) + "/a")),
                    limits),
                FetchEnd::Forbidden)
          << address.constData();
      EXPECT_EQ(from.requests.size(), 1) << address.constData();
      if (byProxy) qputenv("http_proxy", proxy.Url().toEncoded(QUrl::RemoveUserInfo));
    }
  }
  // Names of the near network, which a proxy would look up there, and a look-up would tell it.
  limits.mayReach = [](const QHostAddress& address) { return !address.isLoopback(); };
  for (const bool byProxy : {true, false}) {
    Server proxy(picture);
    if (byProxy) qputenv("http_proxy", proxy.Url().toEncoded(QUrl::RemoveUserInfo));
    for (const char* name : {"localhost.", "a.LOCALHOST", "printer.local", "router.lan.", "nas",
                             "x.home.arpa", "meta.internal", "x.corp"}) {
      EXPECT_EQ(End(QUrl(QStringLiteral("http://%1/x").arg(QLatin1String(name))), limits),
                FetchEnd::Forbidden)
          << name;
    }
    EXPECT_EQ(proxy.requests.size(), 0);
    qunsetenv("http_proxy");
  }
  EXPECT_EQ(neighbour.requests.size(), 0);
}

TEST(HttpFetcherTest, ManyFetchesShareConnectionsAndALimit) {
  Server server("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(1000, 'x'));
  FetchLimits limits;
  limits.allBytes = 10500;
  QList<QByteArray> bodies = Fetch(server.Url(), limits, 40);
  EXPECT_EQ(bodies.count(QByteArray(1000, 'x')), 10);
  EXPECT_EQ(bodies.count(QByteArray()), 30);
  EXPECT_LE(server.most, limits.atOnce);
}

TEST(HttpFetcherTest, ItsEndAndACancelledFetchWaitForNoServer) {
  Server server("", "HTTP/1.1 103 Early Hints\r\n\r\n");
  FetchLimits limits;
  limits.eachMs = 600000;
  QElapsedTimer since;
  {
    HttpFetcher fetcher(limits);
    QEventLoop loop;
    int told = 0;
    QObject::connect(&fetcher, &HttpFetcher::Fetched, &loop, [&](int number) {
      told = number;
      loop.quit();
    });
    QTcpServer deaf;  // takes the connection and says nothing
    deaf.listen(QHostAddress::LocalHost);
    const QUrl waiting(QStringLiteral("http://127.0.0.1:%1/").arg(deaf.serverPort()));
    for (int i = 0; i < limits.atOnce; ++i) fetcher.Cancel(fetcher.Fetch(waiting));
    const int last = fetcher.Fetch(server.Url());  // comes to its turn as those are gone
    loop.exec();
    EXPECT_EQ(told, last);
    fetcher.Fetch(waiting);
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    since.start();
  }
  EXPECT_LT(since.elapsed(), limits.eachMs / 10);
}

}  // namespace
}  // namespace vorn
