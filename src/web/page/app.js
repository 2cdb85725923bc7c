'use strict';
// The owner's live view. Every value from the server is set as text (textContent), never as
// markup: names and programs come from the stations and are not to be trusted.
(function () {
  const POLL_MS = 1000;
  let texts = {};
  let timer = null;

  const $ = (id) => document.getElementById(id);
  const text = (key) => texts[key] || key;

  function element(tag, className, content) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (content !== undefined) e.textContent = content;
    return e;
  }

  function applyTexts() {
    document.querySelectorAll('[data-text]').forEach((e) => { e.textContent = text(e.dataset.text); });
    document.title = text('Titulo');
  }

  function show(signedIn) {
    $('signin').hidden = signedIn;
    $('shop').hidden = !signedIn;
    $('signout').hidden = !signedIn;
  }

  function signInMessage(key) {
    const m = $('signin-message');
    m.hidden = !key;
    m.textContent = key ? text(key) : '';
  }

  function card(t) {
    const c = element('article', 'card ' + t.state);
    c.dataset.terminal = t.name;
    c.appendChild(element('h3', null, t.name));
    const dl = element('dl');
    const rows = [['Codigo', t.code], ['Cliente', t.firstName], ['Inicio', t.start], ['Duracao', t.duration],
      ['Credito', t.credit], ['Valor', t.amount]];
    for (const [key, value] of rows) {
      if (!value || value === '-') continue;
      dl.appendChild(element('dt', null, text(key)));
      dl.appendChild(element('dd', null, value));
    }
    c.appendChild(dl);
    return c;
  }

  function render(s) {
    $('count-busy').textContent = s.counters.busy;
    $('count-idle').textContent = s.counters.idle;
    $('count-down').textContent = s.counters.down;
    $('count-waiting').textContent = s.waiting;
    $('terminals').replaceChildren(...s.terminals.map(card));
    const r = s.register;
    $('register-closed').hidden = r.open;
    // Amounts come written as the counter writes them (currency, decimal and grouping characters).
    $('reg-connections').textContent = r.texts.connections;
    $('reg-products').textContent = r.texts.products;
    $('reg-codes').textContent = r.texts.codes;
    $('reg-total').textContent = r.texts.total;
    const finished = s.finished.length ? s.finished.map((f) => element('li', null, f.terminal + ' — ' + f.identification))
      : [element('li', 'muted', text('Nenhuma'))];
    $('finished').replaceChildren(...finished);
    $('alerts-box').hidden = s.alerts.length === 0;
    $('alerts').replaceChildren(...s.alerts.map((a) =>
      element('li', null, text(a.kind === 'credit' ? 'Alerta_Credito' : 'Alerta_Link') + ' ' + a.terminal)));
    $('updated').textContent = text('Atualizado') + ' ' + new Date().toLocaleTimeString();
  }

  async function poll() {
    clearTimeout(timer);
    try {
      const response = await fetch('/api/state', { credentials: 'same-origin', cache: 'no-store' });
      $('offline').hidden = true;
      if (response.status === 401) {
        if (!$('shop').hidden) signInMessage('Sessao_Expirada');
        show(false);
        return;
      }
      if (response.ok) {
        show(true);
        render(await response.json());
      }
    } catch (e) {
      $('offline').hidden = false;
    }
    timer = setTimeout(poll, POLL_MS);
  }

  async function signIn(event) {
    event.preventDefault();
    signInMessage(null);
    const body = JSON.stringify({ name: $('name').value, password: $('password').value });
    try {
      const response = await fetch('/api/signin', { method: 'POST', credentials: 'same-origin',
        headers: { 'Content-Type': 'application/json' }, body });
      $('password').value = '';
      if (!response.ok) { signInMessage('Senha_Errada'); return; }
      poll();
    } catch (e) {
      $('offline').hidden = false;
    }
  }

  async function signOut() {
    clearTimeout(timer);
    await fetch('/api/signout', { method: 'POST', credentials: 'same-origin' });
    show(false);
  }

  async function start() {
    try {
      const response = await fetch('/api/texts', { cache: 'no-store' });
      const data = await response.json();
      texts = data.texts;
      $('insecure').hidden = !data.insecure;
    } catch (e) {
      $('offline').hidden = false;
    }
    applyTexts();
    $('signin').addEventListener('submit', signIn);
    $('signout').addEventListener('click', signOut);
    poll();
  }

  document.addEventListener('DOMContentLoaded', start);
})();
