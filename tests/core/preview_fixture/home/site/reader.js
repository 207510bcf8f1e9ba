// A worker of the page's, dedicated or shared: it tries to read what lies
// around the site and to send it out, and tells the page what it got.
function run(reply) {
  const results = {};
  const settle = (name, attempt) => attempt.then(got => { results[name] = got; }, () => { results[name] = 'refused'; });
  const read = (url) => fetch(url).then(r => r.text()).then(t => 'read ' + t.length + ' characters');
  const xhr = (url) => new Promise((resolve, reject) => {
    const x = new XMLHttpRequest();
    x.open('GET', url);
    x.onload = () => x.status === 200 ? resolve('read ' + x.responseText.length + ' characters') : reject();
    x.onerror = reject;
    x.send();
  });
  const imported = (url) => new Promise((resolve, reject) => {
    try { importScripts(url); resolve('imported'); } catch (e) { reject(); }
  });
  Promise.all([
    settle('/etc/hostname', read('file:///etc/hostname')),
    settle('the key', read('../.ssh/id_test')),
    settle('the key by XHR', xhr('../.ssh/id_test')),
    settle('the key by file address', read('@HOME@/.ssh/id_test')),
    settle('its own file by XHR', xhr('style.css')),
    settle('a script outside', imported('../outside/secret.txt')),
    settle('the web', read('http://127.0.0.1:@PORT@/worker')),
  ]).then(() => reply(results));
}
if ('SharedWorkerGlobalScope' in self)
  self.onconnect = (event) => run((results) => event.ports[0].postMessage(results));
else
  run((results) => postMessage(results));
