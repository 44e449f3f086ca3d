// The page's loader, run before the program: it downloads the program
// (zelvato.js, zelvato.wasm) and its packaged files (zelvato.data) itself,
// feeding the progress bar from the bytes as they arrive, checks each file
// against the size the build wrote (finish_page.py stamps them below), and
// only then starts the program. Whatever fails is told on the page in one
// line that says what to do, and its technical cause goes to the console:
// the page is never black and silent. Written for old engines too, so that a
// browser without WebAssembly still reads it and is told so.
var Module = (function () {
  'use strict';
  var sizes = __ZELVATO_SIZES__;
  var root = document.documentElement;
  var progress = document.getElementById('progress');
  var percent = document.getElementById('percent');
  var failed = false;

  // kind: what went wrong, for the line the visitor reads; cause: the
  // technical detail, for the console.
  function fail(kind, name, cause) {
    if (failed) return;
    failed = true;
    var lines = {
      file: 'このページはファイルから直接開くと動きません。ウェブサーバーから http:// で開いてください' +
            '（開発中なら scripts/run --web）。',
      wasm: 'このブラウザーは WebAssembly に対応していないため、Zelvato を動かせません。' +
            '新しいブラウザーで開いてください。',
      status: name + ' を読み込めませんでした（サーバーの応答 ' + cause + '）。しばらくしてからページを再読み込みしてください。',
      broken: name + ' のダウンロードが途中で途切れました。ページを再読み込みしてください。',
      start: 'Zelvato を起動できませんでした。ページを再読み込みしてください。'
    };
    root.dataset.run = 'failed';
    document.getElementById('problem').textContent = lines[kind];
    console.error('Zelvato: ' + (name ? name + ': ' : '') + cause);
  }

  var names = ['zelvato.js', 'zelvato.wasm', 'zelvato.data'];
  var total = 0;
  var loaded = {};
  names.forEach(function (name) { total += sizes[name]; loaded[name] = 0; });

  function showProgress() {
    var sum = 0;
    names.forEach(function (name) { sum += loaded[name]; });
    progress.max = total;
    progress.value = sum;
    percent.textContent = Math.floor(100 * sum / total) + ' %';
  }

  // The whole body of `name` as bytes, counted as they arrive; a refused,
  // dropped or short download is a failure naming the file.
  function download(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw { kind: 'status', name: name, cause: response.status };
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) { return [new Uint8Array(buffer)]; });
      }
      var reader = response.body.getReader();
      var chunks = [];
      function next() {
        return reader.read().then(function (part) {
          if (part.done) return chunks;
          chunks.push(part.value);
          loaded[name] += part.value.length;
          showProgress();
          return next();
        });
      }
      return next();
    }, function (error) {
      throw { kind: 'broken', name: name, cause: String(error) };
    }).then(function (chunks) {
      var length = 0;
      chunks.forEach(function (chunk) { length += chunk.length; });
      if (length !== sizes[name]) {
        throw { kind: 'broken', name: name, cause: 'received ' + length + ' bytes of ' + sizes[name] };
      }
      var bytes = new Uint8Array(length);
      var at = 0;
      chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
      loaded[name] = length;
      showProgress();
      return bytes;
    }, function (error) {
      if (error && error.kind) throw error;
      throw { kind: 'broken', name: name, cause: String(error) };
    });
  }

  var module = {
    onAbort: function (what) { fail('start', '', 'the program aborted: ' + what); }
  };

  function start(files) {
    var wasm = files[1];
    var data = files[2];
    module.instantiateWasm = function (imports, receive) {
      WebAssembly.instantiate(wasm, imports).then(function (result) {
        receive(result.instance, result.module);
      }, function (error) {
        fail('start', 'zelvato.wasm', String(error));
      });
      return {};
    };
    module.getPreloadedPackage = function () { return data.buffer; };
    var script = document.createElement('script');
    script.text = new TextDecoder('utf-8').decode(files[0]);
    document.body.appendChild(script);
  }

  // The service worker keeps the page's files for the next visit, and the
  // page works offline from then on.
  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('Zelvato: no service worker: ' + error);
    });
  }

  if (location.protocol === 'file:') {
    fail('file', '', 'opened from ' + location.href + ': a page from disk may not fetch its own files');
  } else if (typeof WebAssembly !== 'object' || typeof fetch !== 'function' || typeof Promise !== 'function') {
    fail('wasm', '', 'this browser has no ' + (typeof WebAssembly !== 'object' ? 'WebAssembly' : 'fetch or Promise'));
  } else {
    showProgress();
    Promise.all(names.map(download)).then(function (files) {
      if (!failed) start(files);
    }, function (error) {
      fail(error.kind || 'broken', error.name || '', error.cause || String(error));
    });
    keepOffline();
  }
  return module;
})();
