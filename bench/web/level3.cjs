// Frame rate of level 3 in the browser (headless chromium, software WebGL through SwiftShader) at
// 1280 x 720, one device pixel per CSS pixel: the page's animation frames, which run the game's
// frames, counted over three windows of 5 s once the level plays; medians are reported, with the
// browser's CPU time over the same windows beside the wall time.
// Usage: NODE_PATH=~/.cache/mechshift-web/npm/node_modules node bench/web/level3.cjs build/web [FLAG...]
// (flags for the game, e.g. --graphics high, go into the page's address).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const out = path.resolve(process.argv[2] || 'build/web');
const server = http.createServer((req, res) => {
  const file = path.resolve(out, '.' + decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (!file.startsWith(out + path.sep) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  const type = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' }[path.extname(file)];
  res.writeHead(200, { 'Content-Type': type || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
const sleep = ms => new Promise(r => setTimeout(r, ms));
const median = a => a.slice().sort((x, y) => x - y)[Math.floor(a.length / 2)];

server.listen(0, '127.0.0.1', async () => {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  const flags = ['--level', '2', ...process.argv.slice(3)].map(a => 'arg=' + encodeURIComponent(a)).join('&');
  await page.goto(`http://127.0.0.1:${server.address().port}/mechshift.html?${flags}`);
  const rect = n => page.evaluate(n => window.Module && Module.mechshiftButtonRect ? Module.mechshiftButtonRect(n) : null, n);
  for (const name of ['ConsentScript.YesClicked', 'ObjectiveDialogueHandler.OkButtonClicked']) {
    for (let i = 0; i < 200; ++i) {
      const r = await rect(name);
      if (r) { await page.mouse.click(r.x + r.width / 2, r.y + r.height / 2); break; }
      await sleep(250);
    }
    await sleep(1000);
  }
  await sleep(3000);
  const metrics = async () => (await page.metrics());
  const fps = [], cpu = [];
  for (let w = 0; w < 3; ++w) {
    const before = await metrics();
    const frames = await page.evaluate(() => new Promise(done => {
      let n = 0; const end = performance.now() + 5000;
      const tick = t => { ++n; if (t < end) requestAnimationFrame(tick); else done(n); };
      requestAnimationFrame(tick);
    }));
    const after = await metrics();
    fps.push(frames / 5);
    cpu.push((after.TaskDuration - before.TaskDuration) / 5);
  }
  await page.screenshot({ path: 'build/web-test/level3-1280x720.png' }).catch(() => {});
  console.log(`level 3, 1280x720, software WebGL: ${median(fps).toFixed(1)} fps median of ${fps.map(f => f.toFixed(1)).join(', ')}; ` +
              `main-thread busy ${(100 * median(cpu)).toFixed(0)} % of wall time`);
  await browser.close();
  server.close();
});
