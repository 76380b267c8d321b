// A stand-in for older PC programs: it answers the search on UDP port 6879 and speaks their messages over socket.io 2.
//
//   node legacy_pc.js --ready FILE --log FILE [--media media.json] [--folders folders.json] [--udp]
//                     [--thumbnail picture.png]
//                     [--ping-interval MS] [--ping-timeout MS] [--silent-folders] [--silent-folder ID]
//                     [--name NAME] [--id COMPUTER_ID]
//
// Every datagram and every "clientMessage" is appended to the log as one JSON line, with the milliseconds of its
// arrival as "at". Once a headset registers, the PC also tells it what its other clients would hear: what plays,
// and what is deleted, which the headset must leave alone. The ready file gets the port of
// the socket.io server once it listens.
'use strict';

const dgram = require('dgram');
const fs = require('fs');
const http = require('http');

function option(name, fallback) {
  const at = process.argv.indexOf('--' + name);
  return at < 0 ? fallback : process.argv[at + 1];
}
const flag = (name) => process.argv.includes('--' + name);
const readJson = (file, fallback) => (file ? JSON.parse(fs.readFileSync(file, 'utf8')) : fallback);

const log = option('log');
const media = readJson(option('media'), []);
const folders = readJson(option('folders'), {});
const record = (entry) => log && fs.appendFileSync(log, JSON.stringify({ ...entry, at: Date.now() }) + '\n');

// Besides socket.io, it serves the thumbnails of its media at "/thumbnail/NAME", from the file that --thumbnail
// names; "$PORT" in a media list stands for its port.
const thumbnail = option('thumbnail');
const server = http.createServer((request, response) => {
  record({ get: request.url });
  if (thumbnail && request.url.startsWith('/thumbnail/')) {
    response.writeHead(200, { 'Content-Type': 'image/png' });
    return response.end(fs.readFileSync(thumbnail));
  }
  response.writeHead(404);
  response.end();
});
const io = require('socket.io')(server, {
  pingInterval: Number(option('ping-interval', 25000)),
  pingTimeout: Number(option('ping-timeout', 60000)),
});

io.on('connection', (socket) => {
  record({ connected: true });
  socket.on('disconnect', (reason) => record({ disconnected: reason }));
  // Not the PC's: for the tests of the transport, it acknowledges "echo" with what it got, bytes included, and
  // sends the same back as "echoed", asking for an acknowledgement of its own.
  socket.on('echo', (...values) => {
    const ack = typeof values[values.length - 1] === 'function' ? values.pop() : null;
    const shown = (list) => list.map((value) => (Buffer.isBuffer(value) ? { bytes: [...value] } : value));
    record({ echo: shown(values) });
    if (ack) ack(...values);
    socket.emit('echoed', ...values, (...reply) => record({ acked: shown(reply) }));
  });
  socket.on('clientMessage', (text, ...more) => {
    // The headset sends one argument: the compact JSON text of a record whose first key is its command.
    let command;
    try {
      command = typeof text === 'string' ? JSON.parse(text) : null;
    } catch (error) {
      command = null;
    }
    const refused = more.length ? 'more than one argument'
      : !command || typeof command !== 'object' || Array.isArray(command) ? 'no JSON object in a text'
      : JSON.stringify(command) !== text ? 'not in the compact form'
      : Object.keys(command)[0] !== 'command' || typeof command.command !== 'string' ? 'no command first'
      : null;
    if (refused) return record({ clientMessage: text, refused });
    record({ clientMessage: text });
    const answer = (message) => socket.emit('serverMessage', message);
    switch (command.command) {
      case 'addDevice':
        answer({ command: 'addDeviceResult', success: true, isLoggedIn: true, version: '2.0', os: 'Windows' });
        answer({ command: 'activePlay', id: 'ignored' });
        answer({ command: '13', Id: 'm1' });
        answer({ command: 'deleteAllMedias' });
        answer({ command: 'updatePlayerState', state: 'playing', TIME: 'soon', randomPlaylist: [1, 'x'] });
        break;
      case 'getMediaList':
        answer({ command: 'getMediaListResult', reason: '',
                 list: JSON.parse(JSON.stringify(media).split('$PORT').join(String(server.address().port))) });
        break;
      case 'getItemListFromTree':
        if (!flag('silent-folders') && command.itemId !== option('silent-folder')) {
          answer({ command: 'updateItemListFromTree', deviceId: command.deviceId, path: '',
                   list: folders[command.itemId] || [] });
        }
        break;
    }
  });
});

server.listen(0, '127.0.0.1', () => {
  const port = server.address().port;
  if (flag('udp')) {
    const udp = dgram.createSocket('udp4');
    udp.on('message', (message, from) => {
      const text = message.toString('utf8');
      // Exactly the compact search of the headset, its keys in order; the answer goes to the headset's fixed port.
      let search;
      try {
        search = JSON.parse(text);
      } catch (error) {
        search = null;
      }
      const expected = search && typeof search.deviceId === 'string' && search.deviceId
        ? JSON.stringify({ command: 'search', project: 'ashhound', deviceId: search.deviceId, deviceType: 'vr',
                           udpPort: '6881' })
        : null;
      if (text !== expected) return record({ datagram: text, refused: 'not the search of a headset' });
      record({ datagram: text });
      const reply = JSON.stringify({ command: 'searchResult', deviceId: search.deviceId,
                                     computerId: option('id', 'computer-1'), computerName: option('name', 'Old PC'),
                                     ip: '127.0.0.1', ips: ['127.0.0.1'], port: String(port) });
      udp.send(reply, 6881, from.address === '0.0.0.0' ? '127.0.0.1' : from.address);
    });
    udp.bind(6879);
  }
  const ready = option('ready');
  fs.writeFileSync(ready + '.part', String(port));
  fs.renameSync(ready + '.part', ready);
});
