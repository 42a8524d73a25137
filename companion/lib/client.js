// The program's WebSocket remote as the module speaks it: pair with the code, keep the latest
// state, send actions and wait for their replies, and come back after the program restarts.
'use strict'

const { EventEmitter } = require('node:events')
const WebSocket = require('ws')

const replyTimeoutMs = 5000

class LectavoClient extends EventEmitter {
	// host, port: where the program's remote listens; token: its pairing code.
	constructor({ host = '127.0.0.1', port = 7420, token = '', reconnectMs = 2000 } = {}) {
		super()
		this.host = host
		this.port = port
		this.token = token
		this.reconnectMs = reconnectMs
		this.state = null
		this.status = 'disconnected'
		this._socket = null
		this._nextId = 1
		this._pending = new Map()
		this._closed = false
		this._retry = null
	}

	connect() {
		this._closed = false
		this._open()
	}

	close() {
		this._closed = true
		clearTimeout(this._retry)
		if (this._socket) this._socket.terminate()
		this._socket = null
		this._fail(new Error('closed'))
		this._setStatus('disconnected')
	}

	// Runs the action in the program: resolves {ok, message}; rejects when there is no connection
	// or no reply comes.
	act(action, parameters = {}) {
		if (!this._socket || this.status !== 'connected') return Promise.reject(new Error('not connected to Lectavo'))
		const id = this._nextId++
		return new Promise((resolve, reject) => {
			const timer = setTimeout(() => {
				this._pending.delete(id)
				reject(new Error(`no reply from Lectavo to ${action}`))
			}, replyTimeoutMs)
			this._pending.set(id, { resolve, reject, timer })
			this._socket.send(JSON.stringify({ type: 'action', action, ...parameters, id }))
		})
	}

	_open() {
		this._setStatus('connecting')
		const socket = new WebSocket(`ws://${this.host}:${this.port}/ws`)
		this._socket = socket
		socket.on('open', () => socket.send(JSON.stringify({ type: 'hello', token: this.token })))
		socket.on('message', (data) => this._receive(data))
		socket.on('error', () => {}) // 'close' follows and says what to do
		socket.on('close', () => {
			if (this._socket !== socket) return
			this._socket = null
			this._fail(new Error('connection to Lectavo lost'))
			this._setStatus('disconnected')
			if (!this._closed) this._retry = setTimeout(() => this._open(), this.reconnectMs)
		})
	}

	_receive(data) {
		let message
		try {
			message = JSON.parse(data.toString())
		} catch {
			return
		}
		if (!message || typeof message !== 'object') return
		if (message.type === 'state') {
			// The first state is the program's answer to a good pairing code.
			this.state = message
			this._setStatus('connected')
			this.emit('state', message)
			return
		}
		const pending = this._pending.get(message.id)
		if (!pending) return
		this._pending.delete(message.id)
		clearTimeout(pending.timer)
		pending.resolve({ ok: message.type === 'ok', message: message.message || '' })
	}

	_fail(error) {
		for (const { reject, timer } of this._pending.values()) {
			clearTimeout(timer)
			reject(error)
		}
		this._pending.clear()
	}

	_setStatus(status) {
		if (status === this.status) return
		this.status = status
		this.emit('status', status)
	}
}

module.exports = { LectavoClient }
