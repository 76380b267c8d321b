// Drives a renderer with the stock client, as shipped: its default HTTP agent, which keeps connections alive.
//
//     node drive.js LOCATION FILM
//
// loads FILM, plays, pauses, seeks to 0:01:30, sets the volume to 50 and stops, waiting after each step until the
// renderer tells the state that it asked for. Prints "STEP ok" for each; any failure ends it with status 1.
'use strict';
const MediaRendererClient = require('upnp-mediarenderer-client');

const [location, film] = process.argv.slice(2);
const client = new MediaRendererClient(location);

const call = (service, action, args = {}) =>
  new Promise((resolve, reject) =>
    client.callAction(service, action, { InstanceID: 0, ...args }, (error, result) => (error ? reject(error) : resolve(result))));

const step = (name, run) =>
  new Promise((resolve, reject) => run((error, result) => (error ? reject(new Error(`${name}: ${error.message}`)) : resolve(result))));

async function until(name, test) {
  const deadline = Date.now() + 30000;
  for (;;) {
    if (await test()) return;
    if (Date.now() > deadline) throw new Error(`${name}: the renderer never got there`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

const state = async () => (await call('AVTransport', 'GetTransportInfo')).CurrentTransportState;

async function main() {
  await step('load', (done) =>
    client.load(film, { autoplay: true, contentType: 'video/mp4', metadata: { title: 'Stock', type: 'video' } }, done));
  await until('load', async () => (await state()) === 'PLAYING');
  console.log('load ok');
  await step('pause', (done) => client.pause(done));
  await until('pause', async () => (await state()) === 'PAUSED_PLAYBACK');
  console.log('pause ok');
  await step('play', (done) => client.play(done));
  await until('play', async () => (await state()) === 'PLAYING');
  console.log('play ok');
  await step('seek', (done) => client.seek(90, done));
  await until('seek', async () => {
    const position = await call('AVTransport', 'GetPositionInfo');
    return position.RelTime >= '0:01:30' && position.RelTime < '0:02:00';
  });
  console.log('seek ok');
  await step('volume', (done) => client.setVolume(50, done));
  await until('volume', async () => (await call('RenderingControl', 'GetVolume', { Channel: 'Master' })).CurrentVolume == 50);
  console.log('volume ok');
  await step('stop', (done) => client.stop(done));
  await until('stop', async () => (await state()) === 'STOPPED');
  console.log('stop ok');
}

main().then(
  () => process.exit(0),
  (error) => {
    console.error(error.message);
    process.exit(1);
  });
